#pragma once
// The crash-report offer as the application drives it: how many reports are pending, and the
// question the launch asks a moment after the first window is up.

#include "BrevixUI/App/AppParts.h"

#include "OrrinReports/CrashOffer.h"

#include <memory>

class CrashOfferPart final : public AppCrashOffer
{
public:
    explicit CrashOfferPart(std::unique_ptr<CrashOffer> offer) : m_offer(std::move(offer)) {}

    int pendingCount() const override { return int(m_offer->pending().size()); }
    void offerIfNeeded() override { m_offer->offerIfNeeded(); }
    CrashOffer& offer() { return *m_offer; }

private:
    std::unique_ptr<CrashOffer> m_offer;
};
