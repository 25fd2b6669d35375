/*
 * Fetches promotions, either a list for one type or a single one by id, and logs the parsed answer
 * before passing it on.
 */
#include "NetworkPromotionService.h"

#include "ServiceRequests.h"

namespace tower {

void NetworkPromotionService::GetPromotions(int typeID, ListCallback callback) {
    // Asks for plain Json so that the whole answer can be logged; the handler itself then converts
    // it to PromotionResponse.
    Send<engine::Json>(ServiceRequests::GetPromotions(address, typeID), "GetPromotions", FailureLog::Error,
                       [callback = std::move(callback)](const engine::Json& answer) {
                           auto page = engine::FromJsonValue<PromotionResponse>(answer);
                           // Throwing here skips both the log line and the callback, so the caller
                           // never gets an unparsed page.
                           if (!page) throw std::runtime_error("cannot parse the answer: " + page.error());
                           engine::Log("GetPromotion{0}", answer.dump());
                           if (callback) callback(page->results);
                       });
}

void NetworkPromotionService::GetPromotion(int id, Callback callback) {
    Send<Promotion>(ServiceRequests::GetPromotion(address, id), "GetPromotion", FailureLog::Error,
                    [callback = std::move(callback)](const Promotion& promotion) {
                        engine::Log("GetPromotion{0}", engine::ToJson(promotion));
                        if (callback) callback(promotion);
                    });
}

}  // namespace tower
