/*
 * Offers IPromotionService over AbstractNetwork; it only reads, one call giving a list for a type
 * and the other a single promotion.
 */
#pragma once
// REST client of promotions.

#include "AbstractNetwork.h"
#include "IPromotionService.h"

namespace tower {

class NetworkPromotionService final : public AbstractNetwork, public IPromotionService {
public:
    using AbstractNetwork::AbstractNetwork;

    void GetPromotions(int typeID, ListCallback callback) override;
    void GetPromotion(int id, Callback callback) override;
};

}  // namespace tower
