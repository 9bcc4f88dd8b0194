#pragma once
// The pictures of the options dialog: the page tree's small icons and the header's large ones,
// drawn in code by index (0 languages, 1 folder, 2 page, 3 start-up, 4 voices, 5 open page,
// 6 appearance, 7 options).

#include <QPixmap>

namespace LqOptions {

constexpr int IconCount = 8;

// Icon Index drawn Size pixels square (16 in the tree, 32 in the header); transparent around
// the picture. An index outside the list gives an empty picture.
QPixmap Icon(int Index, int Size);

} // namespace LqOptions
