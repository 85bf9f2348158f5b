#pragma once

#include "framework/cmdtarget.h"

// A command's handler and update handler, for the view to register; either
// may be empty.
struct CCommandBinding
{
    int id;
    CCmdTarget::Handler run;
    CCmdTarget::UpdateHandler update;
};
