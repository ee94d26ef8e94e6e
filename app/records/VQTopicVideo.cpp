/*
 * Describes a topic video to the store as one entity, keyed by the class's own name constants;
 * there are no accessors, so callers use those names directly.
 */
#include "app/records/VQTopicVideo.h"

namespace tavo {

platform::EntityDescription VQTopicVideo::entityDescription() {
    using T = platform::AttributeType;
    // `status` is the only integer and `create_date` the only date; the ids `topic_id` and `flvid`
    // are texts like the rest.
    return platform::EntityDescription(kEntityName, {
                                                        {image_url, T::Text},
                                                        {status, T::Integer32},
                                                        {subject, T::Text},
                                                        {topic_id, T::Text},
                                                        {username, T::Text},
                                                        {v_md5, T::Text},
                                                        {flvid, T::Text},
                                                        {create_date, T::Date},
                                                    });
}

}  // namespace tavo
