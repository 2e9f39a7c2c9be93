// Which file a path led to when it was listed; a removal goes ahead only when the path still
// leads to the same one (device and inode numbers both agree). The plain core's identity, under
// the name the Qt side has always used; files::IdentityHash hashes it.
#pragma once

#include "fsentry.h"

using FileIdentity = files::Identity;
