#pragma once
// Looks of the 20-point status bar strip, numbered as the phone numbers them.

namespace platform {

// Default: dark text on a clear strip; LightContent: white text on a clear strip;
// BlackOpaque: white text on black.
enum class StatusBarStyle { Default = 0, LightContent = 1, BlackOpaque = 2 };

}  // namespace platform
