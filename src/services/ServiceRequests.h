#pragma once
// Every request the game sends to the backend: method, URL, body and options (retries, delays,
// time-outs, debug logging). `base` is the backend base URL, with or without a trailing slash; each
// URL joins it to its path with exactly one.

#include <string>

#include "platform/rest/Request.h"
#include "services/records/Access.h"
#include "services/records/Account.h"
#include "services/records/Device.h"
#include "services/records/GameRound.h"
#include "services/records/MediaRequest.h"
#include "services/records/Statistic.h"

namespace tower {

struct ServiceRequests {
    static rest::Request CreateAccess(const std::string& base, const Access& access);
    static rest::Request GetAccess(const std::string& base, int accountID);
    static rest::Request UpdateAccess(const std::string& base, const Access& access);

    static rest::Request CreateAccount(const std::string& base, const Account& account);
    static rest::Request UpdateAccount(const std::string& base, const Account& account);
    static rest::Request GetAccount(const std::string& base, int accountID);

    static rest::Request CreateDevice(const std::string& base, const Device& device);
    static rest::Request UpdateDevice(const std::string& base, const Device& device);
    static rest::Request GetDevice(const std::string& base, const std::string& UUID);
    static rest::Request GetDevice(const std::string& base, int deviceID);

    static rest::Request CreateGameRound(const std::string& base, const GameRound& gameRound);
    static rest::Request GetGameRound(const std::string& base, int accountID);

    static rest::Request CreateMedia(const std::string& base, const MediaRequest& media);
    static rest::Request GetMedia(const std::string& base, int mediaID);
    static rest::Request DownloadMedia(const std::string& base, int mediaID);

    static rest::Request GetPromotions(const std::string& base, int typeID);
    static rest::Request GetPromotion(const std::string& base, int id);

    static rest::Request CreateStatistic(const std::string& base, const Statistic& statistic);
    static rest::Request UpdateStatistic(const std::string& base, const Statistic& statistic);
    static rest::Request GetStatistic(const std::string& base, int accountID);
    static rest::Request GetTopStatistics(const std::string& base);

    /// The retry callback of the operations that log their retries.
    static rest::RetryCallback RetryLog();
};

}  // namespace tower
