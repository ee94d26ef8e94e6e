#include "app/topics/TopicViewController.h"

namespace tavo {

TopicViewController::TopicViewController() : InterimTabRoot("TopicViewController", "话题") {}

}  // namespace tavo
