/*
 * Picks the address of the name service once and then sends each name to it as an asynchronous
 * request. configure sets the base address on the shared HTTP client, so it has to run before
 * send, which adds only the path and the query. The response that send hands to its callback is
 * what rejects judges.
 */
#include "Data/NameCheck.h"

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"

std::string NameCheck::configure(const std::string& commandLine, const std::string& platformDefault)
{
    std::string url = commandLine;
    if (url.empty())
        url = ze::UserDefault::getInstance()->getStringForKey(kStoreKey);
    // The platform default is used only when both earlier sources are empty; the choice is not
    // written back to the store.
    if (url.empty())
        url = platformDefault;
    ze::HttpClient::getInstance()->setBaseUrl(url);
    ze::log("NameCheck: names are checked at %s", url.empty() ? "(no endpoint: every name is accepted)" : url.c_str());
    return url;
}

void NameCheck::send(const std::string& name, std::function<void(const ze::HttpResponse&)> done)
{
    ze::HttpClient* client = ze::HttpClient::getInstance();
    client->setTimeouts(kConnectMilliseconds, kTotalMilliseconds);
    client->setMaxBodySize(kMaxBodyBytes);
    client->setScheduler(ze::Director::getInstance()->getScheduler());
    ze::HttpRequest request;
    request.path = kPath;
    request.query = {{kQueryKey, name}};
    request.callback = std::move(done);
    client->send(std::move(request));
}

// A body of "0" lets the name through, while "1" or "10" rejects it.
bool NameCheck::rejects(const ze::HttpResponse& response)
{
    return response.succeeded && response.body.find('1') != std::string::npos;
}

void NameCheck::shutDown()
{
    ze::HttpClient::destroyInstance();
}
