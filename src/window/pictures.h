// The pictures the screens name, painted here: the toolbar's four images in
// their three looks ("Execute0" normal, "Execute1" pressed, "Execute2"
// greyed; likewise "SelectCm", "MenuRepl", "OptForm"), the lamp ("lamp0"
// off, "lamp1" on) and the small pictures of the section buttons ("ToHead",
// "ToBody", "ToEBody", "ToTail").  Drawn at any size, so that they stay sharp
// at the screen's pixels per twip.
#pragma once

#include <QPixmap>
#include <QSize>
#include <string>

namespace korvale::window {

// Whether name is one of the pictures above.
bool known_picture(const std::string& name);

// The picture at size (transparent where it has no paint).  pressed draws a
// picture of its own kind pressed (a section button held down).  An unknown
// name gives an empty (transparent) picture.
QPixmap picture(const std::string& name, QSize size, bool pressed = false);

}  // namespace korvale::window
