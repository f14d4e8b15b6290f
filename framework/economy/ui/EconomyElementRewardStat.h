#pragma once
// How the icons of one element look in a fly-in, and the data form of that record:
// {"_type": "<element key>", "rewardSprite": "coin", "rewardScale": [1, 1, 1], "useHaptic": false}.
#include "engine/assets/DefinitionAsset.h"
#include "engine/core/FieldTraits.h"
#include "engine/math/Math.h"
#include "framework/economy/EconomyElement.h"

#include <memory>
#include <string>

namespace TolvaneFramework::Economy::Runtime::UI {

struct EconomyElementRewardStat {
    std::shared_ptr<EconomyElement> _type;
    std::string rewardSprite; // sprite key
    engine::Vec3 rewardScale{1.0f};
    // Copied into every icon's record; the fly-in itself gives no haptic feedback.
    bool useHaptic = false;
};

} // namespace TolvaneFramework::Economy::Runtime::UI

namespace engine {

template <> struct FieldTraits<TolvaneFramework::Economy::Runtime::UI::EconomyElementRewardStat> {
    using Stat = TolvaneFramework::Economy::Runtime::UI::EconomyElementRewardStat;
    static void Copy(Stat& target, const Stat& source, const CloneMap&) { target = source; }
    static bool Read(Stat& target, const FieldValue& value, FieldReader& reader) {
        if (!value.IsObject()) return reader.Fail("expected a reward stat object"), false;
        Stat read;
        bool all = value.EachMember([&](const std::string& key, const FieldValue& item) {
            bool ok = true;
            if (key == "_type")
                ok = FieldTraits<decltype(read._type)>::Read(read._type, item, reader);
            else if (key == "rewardSprite")
                ok = FieldTraits<std::string>::Read(read.rewardSprite, item, reader);
            else if (key == "rewardScale")
                ok = FieldTraits<Vec3>::Read(read.rewardScale, item, reader);
            else if (key == "useHaptic")
                ok = FieldTraits<bool>::Read(read.useHaptic, item, reader);
            else
                return reader.Fail("unknown reward stat key '" + key + "'"), false;
            return ok;
        });
        if (!all) return false;
        target = std::move(read);
        return true;
    }
};

} // namespace engine
