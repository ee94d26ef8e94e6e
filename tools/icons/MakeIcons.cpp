// Draws the app's own pictures. Every picture is drawn at scale 2 ("@2x" files), which the
// bundle prefers over plain ones.
//
//   make-icons OUTPUT_FOLDER

#include <cstdio>

#include "IconKit.h"
#include "IconSets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icons OUTPUT_FOLDER\n");
        return 2;
    }
    icons::folder = argv[1];
    icons::drawShellPictures();
    icons::drawHomePictures();
    icons::drawNavigatorPictures();
    icons::drawHomeTilePictures();
    icons::drawCommentPictures();
    icons::drawAccountPictures();
    icons::drawSettingsPictures();
    icons::drawTopicPictures();
    icons::drawTopicDetailPictures();
    icons::drawPlaybackPictures();
    icons::drawDetailPictures();
    icons::drawFullScreenPictures();
    icons::drawRelatedPictures();
    icons::drawOfflinePictures();
    icons::drawEffectPictures();
    icons::drawCameraPictures();
    icons::drawPublishPictures();
    icons::drawSearchPictures();
    icons::drawUserCentrePictures();
    icons::drawCloudPictures();
    return 0;
}
