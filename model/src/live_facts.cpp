#include "model/live_facts.h"

LiveFacts ReadLiveFacts(const std::string& /*sysRoot*/)
{
    LiveFacts facts;
    facts.reason = "not read";
    return facts;
}
