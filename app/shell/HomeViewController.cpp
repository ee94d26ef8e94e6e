/*
 * Passes a fixed interface name and title to the interim tab root.
 */
#include "app/shell/HomeViewController.h"

namespace tavo {

HomeViewController::HomeViewController() : InterimTabRoot("", "首页") {}

}  // namespace tavo
