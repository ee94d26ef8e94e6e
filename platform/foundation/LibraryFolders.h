#pragma once
// Libraries under the platform that keep files of their own take their folders from the
// environment: Mesa's GL driver its shader cache (under the user's cache folder unless told
// otherwise), the sound server's client library its runtime folder (when the session names
// none, a folder under the user's config folder and a link to one in /tmp). Everything the
// app writes belongs under its home, so the program points both there before either
// library loads. A folder the environment names already is kept: the user (or the session,
// whose sound server lives in its runtime folder) chose it.
//
// It sets the environment, which is not safe while other threads may read it: call it at
// the start of main, before any thread starts, once the home is known.

namespace platform {

void keepLibraryFilesInHome();

}  // namespace platform
