#pragma once
// One drawing function per picture set; main runs them all.

namespace icons {

void drawShellPictures();
void drawNavigatorPictures();
void drawHomeTilePictures();

}  // namespace icons
