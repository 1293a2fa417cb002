// The pictures of the tabbed sounds dialog, drawn by the program: the preview of a wave file
// (a loudspeaker sending out sound) and the faces of the play and stop buttons.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace trovel::gui {

// The preview picture, `side` pixels square.
QPixmap SoundPreviewPicture(int side, qreal deviceRatio = 1.0);
// The play button's face (a triangle pointing right) and the stop button's (a square), each
// with a greyed form for the disabled button.
QIcon PlayIcon(int side, qreal deviceRatio = 1.0);
QIcon StopIcon(int side, qreal deviceRatio = 1.0);

}  // namespace trovel::gui
