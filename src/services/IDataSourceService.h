#pragma once
// Hands out one new client per kind of backend record. Callers fetch a client for each use and
// drop it; its requests outlive it.

#include <memory>

#include "IAccessService.h"
#include "IAccountService.h"
#include "IDeviceService.h"
#include "IGameRoundService.h"
#include "IMediaService.h"
#include "IPromotionService.h"
#include "IStatisticService.h"

namespace tower {

class IDataSourceService {
public:
    virtual ~IDataSourceService() = default;
    virtual std::unique_ptr<IGameRoundService> GetGameRoundService() = 0;
    virtual std::unique_ptr<IMediaService> GetMediaService() = 0;
    virtual std::unique_ptr<IAccountService> GetAccountService() = 0;
    virtual std::unique_ptr<IStatisticService> GetStatisticService() = 0;
    virtual std::unique_ptr<IDeviceService> GetDeviceService() = 0;
    virtual std::unique_ptr<IAccessService> GetAccessService() = 0;
    virtual std::unique_ptr<IPromotionService> GetPromotionService() = 0;
};

}  // namespace tower
