#pragma once
// Promotions (a title and a message for a menu panel) on the backend.

#include <functional>
#include <vector>

#include "services/records/Promotion.h"

namespace tower {

class IPromotionService {
public:
    using Callback = std::function<void(const Promotion&)>;
    using ListCallback = std::function<void(const std::vector<Promotion>&)>;

    virtual ~IPromotionService() = default;
    virtual void GetPromotions(int typeID, ListCallback callback) = 0;
    virtual void GetPromotion(int id, Callback callback) = 0;
};

}  // namespace tower
