#include "server/catalogue/MediaSpec.h"

#include "server/catalogue/SampleWords.h"

namespace server {

std::vector<MediaSpec> MediaSpec::sets(int count) {
    const std::vector<std::string>& titles = sample_words::kMediaTitles;
    std::vector<MediaSpec> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(MediaSpec{"m" + std::to_string(i), "Tavo" + titles[static_cast<std::size_t>(i) % titles.size()],
                                 kSampleSeconds, Look::Sample, ""});
    }
    return list;
}

std::vector<MediaSpec> MediaSpec::lengths() {
    // A short clip, a longer one and a minute and more. The two shorter ones are the start
    // of the longest, so they carry its title; the player's time label tells them apart.
    const std::string title = "Tavo样片 长镜头";
    return {MediaSpec{"l20", title, 20, Look::Sample, "l65"}, MediaSpec{"l44", title, 44, Look::Sample, "l65"},
            MediaSpec{"l65", title, 65, Look::Sample, ""}};
}

std::vector<MediaSpec> MediaSpec::catalogueSets(int count) {
    std::vector<MediaSpec> list = sets(count);
    for (MediaSpec& set : lengths()) list.push_back(std::move(set));
    return list;
}

MediaSpec MediaSpec::advert() { return MediaSpec{kAdvertId, "清风茶饮 · 夏日新品", kSampleSeconds, Look::Advert, ""}; }

}  // namespace server
