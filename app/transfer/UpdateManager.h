#pragma once
// Interim form until the start-up migrations land whole: the settings migrations run; the
// migration of the older download stores (dataMigration) leaves those files untouched.

#include <memory>

#include "platform/foundation/Object.h"

namespace tavo {

class UpdateManager : public platform::Object {
    TAVO_OBJECT(UpdateManager, platform::Object)
public:
    static std::shared_ptr<UpdateManager> sharedInstance();

    void dataMigration() {}
    // The sign-in keys of older versions become today's.
    void loginMigration();
    // The older cellular-prompt switch becomes "wwan".
    void wwanMigration();
};

}  // namespace tavo
