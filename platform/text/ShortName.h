#pragma once
// Names shown in messages (a file, an address, a link's text) are kept short enough for a box
// that fits the screen.

#include <QString>

#include <algorithm>

namespace lq {

// At most MaxChars characters; a longer name is cut in the middle, with an ellipsis, so that both
// its start and its end show.
inline QString ShortenMiddle(const QString &Name, int MaxChars = 200)
{
    if (Name.size() <= MaxChars || MaxChars < 3)
        return Name.left(std::max(MaxChars, 0));
    qsizetype head = (MaxChars - 1) / 2;
    qsizetype tail = MaxChars - 1 - head;
    // Never half a surrogate pair on either side of the cut.
    if (Name[head - 1].isHighSurrogate())
        --head;
    if (Name[Name.size() - tail].isLowSurrogate())
        --tail;
    return Name.left(head) + QChar(0x2026) + Name.right(tail);
}

} // namespace lq
