/*
 * Turns counts of unsaved, queued and watched pictures into the text of the quit question, and
 * builds and reads the alert that shows it. compose() either finds no reason to ask or joins one
 * or two clauses into a message; makeBox() and confirms() belong together, as the answer is
 * recognised by the default button.
 */
#include "BrevixUI/Quit/QuitQuestion.h"

#include "BrevixUI/AppModel/CountedNoun.h"
#include "BrevixUI/Look/DialogLook.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

std::optional<QuitQuestion> QuitQuestion::compose(const Facts& facts)
{
    // Without a model its count is ignored, whatever the facts hold.
    const int unsaved = facts.hasModel ? facts.unsaved : 0;
    if (unsaved <= 0 && facts.inHand <= 0)
        return std::nullopt;

    QStringList clauses;
    // At most one clause comes from the model. Two unsaved images with nothing queued give "2
    // images are compressed but not saved", one gives "1 image is".
    if (facts.hasModel) {
        // Work that runs with nothing queued (a save, say) has nothing to count: naming
        // "0 images" would hide the unsaved copies the question is really about.
        if (facts.isProcessing && facts.pendingCount > 0)
            clauses.append(QStringLiteral("still compressing ") + countedNoun(facts.pendingCount, QStringLiteral("image")));
        else if (unsaved > 0)
            clauses.append(QStringLiteral("%1 image%2 compressed but not saved")
                               .arg(unsaved)
                               .arg(unsaved == 1 ? QStringLiteral(" is") : QStringLiteral("s are")));
    }
    if (facts.inHand > 0)
        clauses.append(QStringLiteral("a watched folder still has ") + countedNoun(facts.inHand, QStringLiteral("image"))
                       + QStringLiteral(" in hand"));
    QString message = clauses.join(QStringLiteral(", and "));
    // Indexing is valid because the early return leaves at least one count above zero, and either
    // one yields a clause.
    message[0] = message[0].toUpper();
    message += QLatin1Char('.');

    QStringList sentences;
    if (unsaved > 0)
        sentences.append(QStringLiteral("Quitting now discards the compressed copies."));
    if (facts.inHand > 0)
        sentences.append(QStringLiteral("The watched folder picks its files up again next time the app opens."));
    sentences.append(QStringLiteral("Your originals are untouched either way."));
    return QuitQuestion{message, sentences.join(QLatin1Char(' '))};
}

QMessageBox* QuitQuestion::makeBox() const
{
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), message);
    box->setInformativeText(informative);
    QPushButton* quit = box->addButton(quitAnyway, QMessageBox::AcceptRole);
    QPushButton* stay = box->addButton(cancel, QMessageBox::RejectRole);
    // confirms() compares the clicked button with this one, so another default would change what
    // counts as a yes.
    box->setDefaultButton(quit);
    box->setEscapeButton(stay);
    DialogLook::alert(*box);
    return box;
}

bool QuitQuestion::confirms(const QMessageBox& box)
{
    const auto* clicked = box.clickedButton();
    // clickedButton() is null when no button was used, which counts as staying.
    return clicked && clicked == box.defaultButton();
}
