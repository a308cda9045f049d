// Forms the dictionaries hold as words of their own, or derive from a
// different word, that a reader still counts under one word: our own table,
// which replaces the dictionary's candidates of each form listed.
//
// Sources of truth: for Russian, the paradigms of these verbs and nouns in
// А. А. Зализняк, «Грамматический словарь русского языка» (suppletive stems:
// идти/шёл, человек/люди, ребёнок/дети; irregular present stems: хотеть,
// бежать, дать, есть is left out as it is also a form of быть); every form
// is given with ё and, as texts often write it, with е. For English, the
// irregular verbs and plurals of R. Quirk et al., «A Comprehensive Grammar
// of the English Language» (1985); forms that are also other common words
// (left, saw, found, lay, bound, felt, ...) are kept where the verb is the
// far more frequent reading, and left out otherwise (lives, leaves, wound).
#pragma once

#include <string_view>

namespace glossomat::lemmas::maker {

// Each lemma, then its forms.
struct OwnParadigm {
  std::u16string_view lemma;
  std::u16string_view forms;  // separated by spaces
};

inline constexpr OwnParadigm kRussianParadigms[] = {
    {u"идти",
     u"иду идёшь идешь идёт идет идём идем идёте идете идут шёл шел шла шло шли шедший идя"},
    {u"пойти",
     u"пойду пойдёшь пойдешь пойдёт пойдет пойдём пойдем пойдёте пойдете пойдут пошёл "
     u"пошел пошла пошло пошли"},
    {u"прийти",
     u"приду придёшь придешь придёт придет придём придем придёте придете придут "
     u"пришёл пришел пришла пришло пришли"},
    {u"уйти",
     u"уйду уйдёшь уйдешь уйдёт уйдет уйдём уйдем уйдёте уйдете уйдут ушёл ушел ушла "
     u"ушло ушли"},
    {u"выйти", u"выйду выйдешь выйдет выйдем выйдете выйдут вышел вышла вышло вышли"},
    {u"найти",
     u"найду найдёшь найдешь найдёт найдет найдём найдем найдёте найдете найдут нашёл "
     u"нашел нашла нашло нашли"},
    {u"зайти", u"зайду зайдёшь зайдешь зайдёт зайдет зайдут зашёл зашел зашла зашло зашли"},
    {u"войти", u"войду войдёшь войдешь войдёт войдет войдут вошёл вошел вошла вошло вошли"},
    {u"человек", u"люди людей людям людьми людях"},
    {u"ребёнок", u"дети детей детям детьми детях"},
    {u"хотеть", u"хочу хочешь хочет хотим хотите хотят хотел хотела хотело хотели"},
    {u"бежать", u"бегу бежишь бежит бежим бежите бегут"},
    {u"дать", u"дам дашь даст дадим дадите дадут"},
    {u"быть", u"буду будешь будет будем будете будут"},
    {u"лечь", u"лягу ляжешь ляжет ляжем ляжете лягут лёг лег легла легло легли"},
    {u"сесть", u"сяду сядешь сядет сядем сядете сядут"},
};

inline constexpr OwnParadigm kEnglishParadigms[] = {
    {u"be", u"am is are was were been being"},
    {u"have", u"has had having"},
    {u"do", u"does did done doing"},
    {u"go", u"goes went gone going"},
    {u"say", u"says said"},
    {u"make", u"made"},
    {u"take", u"took taken"},
    {u"come", u"came"},
    {u"see", u"saw seen"},
    {u"know", u"knew known"},
    {u"get", u"got gotten getting"},
    {u"give", u"gave given"},
    {u"find", u"found"},
    {u"think", u"thought"},
    {u"tell", u"told"},
    {u"become", u"became"},
    {u"leave", u"left"},
    {u"feel", u"felt"},
    {u"bring", u"brought"},
    {u"begin", u"began begun beginning"},
    {u"keep", u"kept"},
    {u"hold", u"held"},
    {u"write", u"wrote written"},
    {u"stand", u"stood"},
    {u"hear", u"heard"},
    {u"mean", u"meant"},
    {u"meet", u"met"},
    {u"run", u"ran running"},
    {u"pay", u"paid"},
    {u"sit", u"sat sitting"},
    {u"speak", u"spoke spoken"},
    {u"lead", u"led"},
    {u"grow", u"grew grown"},
    {u"lose", u"lost"},
    {u"fall", u"fell fallen"},
    {u"send", u"sent"},
    {u"build", u"built"},
    {u"understand", u"understood"},
    {u"draw", u"drew drawn"},
    {u"break", u"broke broken"},
    {u"spend", u"spent"},
    {u"rise", u"rose risen"},
    {u"drive", u"drove driven"},
    {u"buy", u"bought"},
    {u"wear", u"wore worn"},
    {u"choose", u"chose chosen"},
    {u"seek", u"sought"},
    {u"throw", u"threw thrown"},
    {u"catch", u"caught"},
    {u"win", u"won"},
    {u"forget", u"forgot forgotten"},
    {u"sell", u"sold"},
    {u"fight", u"fought"},
    {u"eat", u"ate eaten"},
    {u"sing", u"sang sung"},
    {u"teach", u"taught"},
    {u"fly", u"flew flown"},
    {u"sleep", u"slept"},
    {u"swim", u"swam swum swimming"},
    {u"ride", u"rode ridden"},
    {u"shake", u"shook shaken"},
    {u"steal", u"stole stolen"},
    {u"hide", u"hid hidden"},
    {u"forgive", u"forgave forgiven"},
    {u"freeze", u"froze frozen"},
    {u"wake", u"woke woken"},
    {u"blow", u"blew blown"},
    {u"feed", u"fed"},
    {u"shoot", u"shot"},
    {u"stick", u"stuck"},
    {u"strike", u"struck"},
    {u"swear", u"swore sworn"},
    {u"tear", u"tore torn"},
    {u"dig", u"dug"},
    {u"lend", u"lent"},
    {u"ring", u"rang rung"},
    {u"sink", u"sank sunk"},
    {u"sweep", u"swept"},
    {u"swing", u"swung"},
    {u"weep", u"wept"},
    {u"put", u"putting"},
    {u"stop", u"stopped stopping"},
    {u"plan", u"planned planning"},
    {u"good", u"better best"},
    {u"bad", u"worse worst"},
    {u"big", u"bigger biggest"},
    {u"man", u"men"},
    {u"woman", u"women"},
    {u"child", u"children"},
    {u"foot", u"feet"},
    {u"tooth", u"teeth"},
    {u"mouse", u"mice"},
    {u"goose", u"geese"},
    {u"wife", u"wives"},
    {u"knife", u"knives"},
    {u"wolf", u"wolves"},
    {u"half", u"halves"},
};

}  // namespace glossomat::lemmas::maker
