#pragma once
// The screen cursor of the whole application: the hourglass while the program is busy.
//     lq::SetScreenCursor(crHourGlass);  ...  lq::SetScreenCursor(crDefault);
// Setting the same cursor again changes nothing (no stacking: one crDefault always undoes it).

enum TCursor { crDefault = 0,
               crHourGlass = -11 };

namespace lq {

TCursor ScreenCursor();
void SetScreenCursor(TCursor cursor);

} // namespace lq
