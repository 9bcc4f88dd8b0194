#pragma once
// Find and replace on the editor's model, free of widgets: the main window's find commands and
// the tests both work through these. Positions are the model's (paragraph ends count two).
//
//     const TTextHit hit = LqSearch::FindNext(*memo->Model(), caret, "word", {true, false, false});
//     if (hit) ... select [hit.Start, hit.End) ...
//     const int caret2 = LqSearch::ReplaceAll(*memo->Model(), caret, "a", "b", opts);
//
// A hit never spans a paragraph end, and an empty find text finds nothing. Whole words: the
// characters on either side of the hit are not letters, digits or combining marks.

#include <QString>

class TPlusDocument;

namespace LqSearch {

struct TFindOptions {
    bool Down = true;
    bool WholeWord = false;
    bool MatchCase = false;
};

struct TTextHit {
    int Start = -1;
    int End = -1;
    explicit operator bool() const { return Start >= 0; }
};

// The next hit from the caret: downward the first that starts at or after it, upward the last
// that ends at or before it.
TTextHit FindNext(const TPlusDocument &doc, int caret, const QString &text, const TFindOptions &options);

// Whether [start, end) is a hit of the text under the options (the whole of it, and for whole
// words with no word character on either side).
bool IsHit(const TPlusDocument &doc, int start, int end, const QString &text, const TFindOptions &options);

// Replaces, from the caret downward, each hit by the replacement, the search going on after
// each inserted text (so a replacement that holds the find text is never searched again), as
// one edit that a single undo takes back. Returns the caret after the last inserted text, or
// the caret unchanged when nothing was found; *count gets the number of replacements.
int ReplaceAll(TPlusDocument &doc, int caret, const QString &text, const QString &replacement,
               const TFindOptions &options, int *count = nullptr);

} // namespace LqSearch
