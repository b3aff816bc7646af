#pragma once
// The Data object: the city table searched by name or picked in a dialog.
#include "duduzod/rtl/RtlObject.h"

namespace DuDuzod {

class RTLData : public RtlObject {
public:
    RTLData();
};

} // namespace DuDuzod
