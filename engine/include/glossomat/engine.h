// The text analysis engine: one pass that counts the figures of a text and
// builds its word-frequency table. Standard library only.
#pragma once

#include "glossomat/analyze_text.h"
#include "glossomat/case_folding.h"
#include "glossomat/char_classes.h"
#include "glossomat/figure_labels.h"
#include "glossomat/input_limit.h"
#include "glossomat/line_count.h"
#include "glossomat/progress_hook.h"
#include "glossomat/progress_percent.h"
#include "glossomat/stop_word_set.h"
#include "glossomat/stop_words.h"
#include "glossomat/text_analyzer.h"
#include "glossomat/text_stats.h"
#include "glossomat/word_freq_list.h"
