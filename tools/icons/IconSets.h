#pragma once
// One drawing function per picture set; main runs them all.

namespace icons {

void drawShellPictures();
void drawHomePictures();
void drawNavigatorPictures();
void drawHomeTilePictures();
void drawCommentPictures();
void drawAccountPictures();
void drawSettingsPictures();
void drawTopicPictures();
void drawTopicDetailPictures();
void drawPlaybackPictures();
void drawDetailPictures();
void drawFullScreenPictures();
void drawRelatedPictures();
void drawOfflinePictures();
void drawEffectPictures();
void drawCameraPictures();
void drawPublishPictures();
void drawSearchPictures();
void drawUserCentrePictures();
void drawCloudPictures();

}  // namespace icons
