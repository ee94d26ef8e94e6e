#include "app/transfer/DownloadItem.h"

namespace tavo {

platform::EntityDescription DownloadItem::entityDescription() {
    using T = platform::AttributeType;
    return platform::EntityDescription(kClassName, {
        {"cid", T::Text},       {"flvid", T::Text},     {"pic", T::Text},      {"progress", T::Real},
        {"size", T::Real},      {"state", T::Integer32}, {"textid", T::Text},  {"title", T::Text},
        {"date", T::Date},      {"url", T::Text},       {"status", T::Text},   {"type", T::Integer32},
        {"singer", T::Text},    {"duration", T::Text},  {"opera_id", T::Text}, {"vtype", T::Integer64},
        {"definition", T::Text},
    });
}

}  // namespace tavo
