// The text analysis engine: one pass that counts the figures of a text and
// builds its word-frequency table. Standard library only.
#pragma once

#include "glossomat/base/input_limit.h"
#include "glossomat/engine/analyze_text.h"
#include "glossomat/engine/case_folding.h"
#include "glossomat/engine/char_classes.h"
#include "glossomat/engine/figure_labels.h"
#include "glossomat/engine/line_count.h"
#include "glossomat/engine/progress_hook.h"
#include "glossomat/engine/progress_percent.h"
#include "glossomat/engine/stop_word_set.h"
#include "glossomat/engine/stop_words.h"
#include "glossomat/engine/text_analyzer.h"
#include "glossomat/engine/text_stats.h"
#include "glossomat/engine/word_freq_list.h"
