/*
 * Tracks a position in the editor's document model, keeping its paragraph number and offset in a
 * cache that is refreshed on read whenever the model's text revision has moved on. The constructor
 * registers the navigator with the model and the destructor unregisters it, so the model can call
 * Detach when it goes away. The style moves and GetStyleRecord binary-search each paragraph's
 * change points, formatting the paragraph first. FSkipped makes a change point lying exactly at
 * the position count as already passed, until the next SetPos.
 */
#include "editor/PlusNavigatorU.h"
#include "editor/PlusMemoU.h"

#include <algorithm>

TPlusNavigatorU::TPlusNavigatorU(TPlusMemoU *memo) : TPlusNavigatorU(memo ? memo->Model() : nullptr) {}

TPlusNavigatorU::TPlusNavigatorU(TPlusDocument *doc) : FDoc(doc)
{
    if (FDoc)
        FDoc->RegisterNavigator(this);
}

TPlusNavigatorU::~TPlusNavigatorU()
{
    if (FDoc)
        FDoc->UnregisterNavigator(this);
}

void TPlusNavigatorU::Detach()
{
    FDoc = nullptr;
    FPos = 0;
    FPar = 0;
    FOff = 0;
    FSkipped = false;
}

// The position is clamped before it is mapped, since an edit may have shortened the text below it.
// FPos is not mutable, which is why this const method casts away constness to write it.
void TPlusNavigatorU::Sync() const
{
    if (!FDoc) {
        FPar = 0;
        FOff = 0;
        return;
    }
    if (FRev == FDoc->TextRevision())
        return;
    const_cast<TPlusNavigatorU *>(this)->FPos = FDoc->ClampPos(FPos);
    FDoc->PosToPar(FPos, FPar, FOff);
    FRev = FDoc->TextRevision();
}

void TPlusNavigatorU::SetPos(int pos)
{
    FSkipped = false;
    if (!FDoc) {
        FPos = 0;
        return;
    }
    FPos = FDoc->ClampPos(pos);
    FDoc->PosToPar(FPos, FPar, FOff);
    FRev = FDoc->TextRevision();
}

int TPlusNavigatorU::GetPos() const
{
    Sync();
    return FPos;
}

void TPlusNavigatorU::Assign(const TPlusNavigatorU &other)
{
    if (&other == this)
        return;
    SetPos(other.GetPos());
    // The skip state is copied only when both navigators share a document, since it refers to that
    // document's change points.
    FSkipped = other.FSkipped && other.FDoc == FDoc;
}

int TPlusNavigatorU::GetParNumber() const
{
    Sync();
    return FPar;
}

int TPlusNavigatorU::GetParOffset() const
{
    Sync();
    return FOff;
}

TPlusParRecord TPlusNavigatorU::GetParRecord() const
{
    Sync();
    return FDoc ? FDoc->ParRecord(FPar) : TPlusParRecord{};
}

QChar TPlusNavigatorU::GetCurrentChar() const
{
    Sync();
    return FDoc ? FDoc->CharAt(FPos) : QChar(0);
}

int TPlusNavigatorU::GetDisplayLine() const
{
    Sync();
    return FDoc ? FDoc->DisplayLineOf(FPos) : 0;
}

// Example: at offset 5 with points at 5 and 9, it stops at 5, but after SkipStyleChanges it stops
// at 9. SetPos clears the skip, so repeated calls step forward.
bool TPlusNavigatorU::ForwardToStyleChange(int limit)
{
    Sync();
    if (!FDoc)
        return false;
    const int n = FDoc->ParCount();
    int par = FPar;
    int off = FOff;
    bool strict = FSkipped;
    while (true) {
        FDoc->EnsureFormatted(par);
        const auto &pts = FDoc->ChangePoints(par);
        // Change points are in offset order; a long paragraph holds many of them.
        auto it = std::partition_point(pts.begin(), pts.end(), [&](const TPlusChangePoint &cp) {
            return strict ? cp.Offset <= off : cp.Offset < off;
        });
        const int start = FDoc->ParStart(par);
        if (it != pts.end()) {
            const int at = start + it->Offset;
            if (at > limit)
                return false;
            SetPos(at);
            return true;
        }
        const int parEnd = start + FDoc->ParLength(par);
        // Once this paragraph's end is not before limit, every later paragraph starts past limit.
        // The last paragraph has no successor to try.
        if (!(parEnd < limit) || par + 1 >= n)
            return false;
        ++par;
        off = 0;
        strict = false;
    }
}

// A point exactly at the position is never chosen, because the search uses a strict less-than.
bool TPlusNavigatorU::BackToStyleChange(int limit)
{
    Sync();
    if (!FDoc)
        return false;
    int par = FPar;
    int off = FOff;
    while (par >= 0) {
        const int start = FDoc->ParStart(par);
        FDoc->EnsureFormatted(par);
        const auto &pts = FDoc->ChangePoints(par);
        auto it = std::partition_point(pts.begin(), pts.end(),
                                       [&](const TPlusChangePoint &cp) { return cp.Offset < off; });
        if (it != pts.begin()) {
            const int at = start + (it - 1)->Offset;
            if (at < limit)
                return false;
            SetPos(at);
            return true;
        }
        // Earlier paragraphs lie wholly before limit once this one starts at or before it.
        if (start <= limit || par == 0)
            return false;
        --par;
        // INT_MAX makes every change point of the previous paragraph a candidate.
        off = INT_MAX;
    }
    return false;
}

void TPlusNavigatorU::SkipStyleChanges()
{
    Sync();
    FSkipped = true;
}

TPlusStyleRecord TPlusNavigatorU::GetStyleRecord() const
{
    Sync();
    if (!FDoc)
        return {};
    FDoc->EnsureFormatted(FPar);
    const auto &pts = FDoc->ChangePoints(FPar);
    // The last change point before the position (at it, once skipped); none: the record in
    // force at the paragraph's start.
    auto it = std::partition_point(pts.begin(), pts.end(), [&](const TPlusChangePoint &cp) {
        return FSkipped ? cp.Offset <= FOff : cp.Offset < FOff;
    });
    return it == pts.begin() ? TPlusStyleRecord{} : (it - 1)->Record;
}
