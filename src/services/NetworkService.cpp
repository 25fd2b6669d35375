/*
 * Creates the backend clients, one concrete type for each service interface. Every getter goes
 * through Make, and the result converts to a pointer to the interface. The concrete client headers
 * are included here and not in NetworkService.h, so its users see the interfaces alone.
 */
#include "NetworkService.h"

#include "NetworkAccessService.h"
#include "NetworkAccountService.h"
#include "NetworkDeviceService.h"
#include "NetworkGameRoundService.h"
#include "NetworkMediaService.h"
#include "NetworkPromotionService.h"
#include "NetworkStatisticService.h"

namespace tower {

// Nothing is cached: two calls give two separate clients, each owned by its caller.
std::unique_ptr<IGameRoundService> NetworkService::GetGameRoundService() { return Make<NetworkGameRoundService>(); }
std::unique_ptr<IMediaService> NetworkService::GetMediaService() { return Make<NetworkMediaService>(); }
std::unique_ptr<IAccountService> NetworkService::GetAccountService() { return Make<NetworkAccountService>(); }
std::unique_ptr<IStatisticService> NetworkService::GetStatisticService() { return Make<NetworkStatisticService>(); }
std::unique_ptr<IDeviceService> NetworkService::GetDeviceService() { return Make<NetworkDeviceService>(); }
std::unique_ptr<IAccessService> NetworkService::GetAccessService() { return Make<NetworkAccessService>(); }
std::unique_ptr<IPromotionService> NetworkService::GetPromotionService() { return Make<NetworkPromotionService>(); }

}  // namespace tower
