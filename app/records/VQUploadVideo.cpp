#include "app/records/VQUploadVideo.h"

#include "app/services/Tools.h"

namespace tavo {

MaybeText VQUploadVideo::absolutePathWithName(const std::string& name) {
    return Tools::pathInFolder(Tools::localVideoPath(), name);
}

}  // namespace tavo
