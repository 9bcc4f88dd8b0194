#pragma once
// A position in the editor text that knows its paragraph and reads the highlighting's change
// points (a paragraph the background formatting has not reached is formatted when read). Registered with its editor; after edits its position is clamped to the text, and once
// the editor is gone it stands on an empty text.

#include "editor/PlusDocument.h"
#include "editor/PlusMemoTypes.h"

#include <climits>

class TPlusMemoU;

class TPlusNavigatorU {
public:
    explicit TPlusNavigatorU(TPlusMemoU *memo);
    explicit TPlusNavigatorU(TPlusDocument *doc);
    ~TPlusNavigatorU();
    TPlusNavigatorU(const TPlusNavigatorU &) = delete;
    TPlusNavigatorU &operator=(const TPlusNavigatorU &) = delete;

    TPlusDocument *Document() const { return FDoc; }

    void SetPos(int pos);
    int GetPos() const;
    int Pos() const { return GetPos(); }
    void Assign(const TPlusNavigatorU &other);

    int GetParNumber() const;
    int GetParOffset() const; // the paragraph length at its end (CR), one more at LF
    TPlusParRecord GetParRecord() const;
    QChar GetCurrentChar() const; // 13 at a paragraph end, 10 one after, 0 at the text end
    int GetDisplayLine() const;

    // Moves to the first change point at or after the position (after it, right after
    // SkipStyleChanges) that lies at or before limit; false, without moving, when none.
    bool ForwardToStyleChange(int limit = INT_MAX);
    // Moves to the last change point before the position, not before limit.
    bool BackToStyleChange(int limit = 0);
    // Steps past the change points at the position: the run in force becomes the one that
    // begins here.
    void SkipStyleChanges();
    TPlusStyleRecord GetStyleRecord() const;
    int GetStyleAtPos() const { return GetStyleRecord().ContextValue(); }

    // Called by the document model when it goes away.
    void Detach();

private:
    void Sync() const;

    TPlusDocument *FDoc = nullptr;
    int FPos = 0;
    bool FSkipped = false;
    mutable int FPar = 0;
    mutable int FOff = 0;
    mutable quint64 FRev = ~0ull;
};
