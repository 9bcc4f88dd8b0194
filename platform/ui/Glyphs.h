#pragma once
// Pictures of the transport buttons and menu entries, from the desktop's icon theme when it has
// them, else from the Qt style's standard media icons.
//     sbtnVCRPlay->SetGlyph(lq::TransportGlyph(TTransportGlyph::Play));

#include <QIcon>

enum class TTransportGlyph { Play,
                             Pause,
                             Stop,
                             Forward,
                             Back,
                             Top,
                             Selection,
                             ClipPlay,
                             Close };

namespace lq {
QIcon TransportGlyph(TTransportGlyph which);
}
