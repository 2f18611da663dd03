#pragma once
// The sort order of list captions: linguistic, as the list control of the
// program's Chinese desktop sorts. Letters order alphabetically before case
// is considered, case only separates texts that are otherwise equal (lower
// case first), and Chinese characters come after Latin letters, in the order
// of their pinyin.

#include <QString>

namespace qkt {

// Negative, zero or positive as `a` sorts before, with or after `b`.
int CompareCaptions(const QString& a, const QString& b);

}  // namespace qkt
