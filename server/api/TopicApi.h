#pragma once
// The topic request type that the shared play list sends ("get_topic_videolist"): the
// videos that joined a collect topic, with their vote fields. The topic screens' own
// request types join this family.

#include "server/api/ApiRouter.h"
#include "server/catalogue/Catalogue.h"

namespace server {

class TopicApi {
public:
    explicit TopicApi(const Catalogue& catalogue) : catalogue_(catalogue) {}
    void addTo(ApiRouter& router) const;

private:
    platform::Value topicVideos(const ApiRequest& request) const;

    const Catalogue& catalogue_;
};

}  // namespace server
