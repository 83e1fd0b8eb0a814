#pragma once
// The app model's launch-preferences area: the preferences handed to the engine (compress on drop,
// measuring headroom, pictures at once) and the recipe defaults folded into the batch at launch and
// when Settings close (AppModelLaunchPrefs.cpp). Reached through AppModel::launchPreferences().

#include "BrevixUI/AppModel/AppModelArea.h"
#include "BrevixUI/AppModel/AppModelTypes.h"

#include <QFuture>

#include <optional>

class DefaultsStore;

class AppModelLaunchPrefs final : public AppModelArea
{
    Q_OBJECT
public:
    using RecipeDefaults = AppModelTypes::RecipeDefaults;

    using AppModelArea::AppModelArea;

    // "compressOnDrop": true unless it holds the Boolean false.
    static bool compressOnDropPreference(const DefaultsStore& store);
    bool compressOnDropPreference() const;
    // Records the value in pushedOnDrop, then hands it to the engine.
    QFuture<void> pushCompressOnDrop(bool on);
    QFuture<void> pushMeasuresHeadroom(bool on);
    // A fixed "imagesAtOnce" goes to the engine; 0 (automatic) leaves the pool as it is.
    void applyImagesAtOnce();
    // The recipe preferences as stored now; the application keeps them in recipeDefaultsOnOpen
    // while the Settings window is open.
    RecipeDefaults recipeDefaultsNow() const;
    // Folds into the batch the recipe preferences that changed since Settings opened (all of
    // them at launch); no undo step.
    void applyRecipeDefaults();

    // Stored properties; the writers tell observers only of a real change.
    const std::optional<bool>& pushedOnDrop() const { return use(m_pushedOnDrop); }
    const std::optional<RecipeDefaults>& recipeDefaultsOnOpen() const { return use(m_recipeDefaultsOnOpen); }
    void setPushedOnDrop(std::optional<bool> value);
    void setRecipeDefaultsOnOpen(std::optional<RecipeDefaults> value);

signals:
    void pushedOnDropChanged();
    void recipeDefaultsOnOpenChanged();

private:
    friend class AppModel;

    std::optional<bool> m_pushedOnDrop;
    std::optional<RecipeDefaults> m_recipeDefaultsOnOpen;
};
