#include "reader/DisplaySettings.h"

int SaneFontSize(int points)
{
    // Zero, negative or absurd sizes (a damaged file) would leave the editor unusable.
    return points >= 1 && points <= 400 ? points : 10;
}
