#pragma once
// One drawing function per picture set; main runs them all.

namespace icons {

void drawShellPictures();
void drawHomePictures();
void drawNavigatorPictures();
void drawHomeTilePictures();
void drawCommentPictures();
void drawFullScreenPictures();
void drawPlaybackPictures();

}  // namespace icons
