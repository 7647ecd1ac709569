#include "AppIdentity.h"

#include "engine/base/ApplicationInfo.h"

void AppIdentity::apply()
{
    // The id is part of every saved profile's header: changing it would orphan existing profiles.
    ze::ApplicationInfo::set("zestrel", "Zestrel");
}
