#include "server/catalogue/MediaSpec.h"

#include "server/catalogue/SampleWords.h"

namespace server {

std::vector<MediaSpec> MediaSpec::sets(int count) {
    const std::vector<std::string>& titles = sample_words::kMediaTitles;
    std::vector<MediaSpec> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(
            MediaSpec{"m" + std::to_string(i), "Tavo" + titles[static_cast<std::size_t>(i) % titles.size()]});
    }
    return list;
}

MediaSpec MediaSpec::advert() { return MediaSpec{kAdvertId, "清风茶饮 · 夏日新品", Look::Advert}; }

}  // namespace server
