/*
 * Gives the tab root its name and title.
 */
#include "app/transfer/OfflineViewController.h"

namespace tavo {

OfflineViewController::OfflineViewController() : InterimTabRoot("OfflineViewController", "离线") {}

}  // namespace tavo
