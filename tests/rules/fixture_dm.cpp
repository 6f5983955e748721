#include "fixture_dm.h"

namespace rules_test {

namespace {

using V = QVariant;

QVector<Table::Row> subjectLanguagePairs()
{
    // The directory's rule: pairs by subject, then language; the code is the pair's position.
    QList<QPair<int, int>> pairs{{1, 0}};
    for (int s = 2; s <= 8; ++s)
        for (int l = 0; l <= 7; ++l)
            pairs.append({s, l});
    for (int s = 12; s <= 16; ++s)
        pairs.append({s, 0});
    for (int l = 0; l <= 2; ++l)
        pairs.append({17, l});
    QVector<Table::Row> rows;
    for (int i = 0; i < pairs.size(); ++i)
        rows.append({QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0')), pairs[i].first, pairs[i].second});
    return rows;
}

}  // namespace

std::unique_ptr<TDM> fixtureDM()
{
    auto dm = std::make_unique<TDM>();
    const auto fill = [](Table *t, QVector<Table::Row> rows) {
        t->setRows(std::move(rows));
        t->open();
    };
    fill(dm->mdSubjects, {{1, "Українська мова і література", V(), 0, 0, 2, 0},
                          {2, "Історія України", V(), 0, 0, 2, 1},
                          {3, "Математика", V(), 0, 0, 2, 1},
                          {5, "Фізика", V(), 0, 0, 2, 1},
                          {12, "Англійська мова", V(), 0, 0, 2, 0},
                          {17, "Світова література", V(), 0, 0, 2, 1}});
    fill(dm->mdLangs, {{1, "українська", "українською", "укр"}, {2, "російська", "російською", "рос"}});
    fill(dm->mdSubjLangTrans, subjectLanguagePairs());
    fill(dm->mdStreetTypes, {{1, "вулиця", "вул."}, {2, "бульвар", "бульвар "}, {4, "провулок", "пров."},
                             {10, "дільниця", "дільниця"}, {0, "<відсутня>", ""}});
    const QString crimea = QStringLiteral("Автономна Республіка Крим");
    const QString simf = QStringLiteral("м.Сімферополь, ") + crimea;
    const QString bakh = QStringLiteral("Бахчисарайський район, ") + crimea;
    fill(dm->mdKOATUU,
         {{"0100000000", "0100000000", crimea, 0, crimea, "01", 9, "0100000000"},
          {"0110100000", "0100000000", "м.Сімферополь", 1, simf, "01", 9, "01101_____"},
          {"0110136300", "0110100000", "Залізничний район міста", 3, "Залізничний район міста, " + simf, "01", 9,
           "01101363__"},
          {"0110165300", "0110100000", "смт Аерофлотське", 4, "смт Аерофлотське, " + simf, "01", 9, "0110165300"},
          {"0120400000", "0100000000", "Бахчисарайський район", 2, bakh, "01", 9, "01204_____"},
          {"0120410100", "0120400000", "м.Бахчисарай", 1, "м.Бахчисарай, " + bakh, "01", 9, "0120410100"},
          {"0120480401", "0120400000", "с.Ароматне", 5, "с.Ароматне, " + bakh, "01", 9, "0120480401"},
          {"8000000000", "8000000000", "м.Київ", 0, "м.Київ", "80", 1, "80________"},
          {"8036100000", "8000000000", "Голосіївський район міста", 3, "Голосіївський район міста, м.Київ", "80",
           1, "80361_____"}});
    const QString zal = QStringLiteral("Залізничний район міста, ") + simf;
    fill(dm->mdSchools, {{"{E1600EB8-CDF1-4E23-892E-F495717413A0}", "00002", "Загальноосвітня школа №13", "0110136300",
                          zal, 1, "Євпаторійське шосе", "39", "95006", 1, 0},
                         {"{FFC81D0B-399F-4375-8F9A-3C4D33776835}", "00597", "Виправна колонія №102", "0110136300",
                          zal, 4, "Єлеваторний", "4", "95000", 35, 1}});
    dm->prepareStudent();
    return dm;
}

void tickSubjects(TDM &dm, const QList<QPair<int, int>> &subjects)
{
    Table &t = *dm.mdSubjects;
    const int id = t.requireField("SubjID"), checked = t.requireField("Checked"), lang = t.requireField("LangID");
    for (int r = 0; r < t.rowCount(); ++r) {
        t.setRawValue(r, checked, 0);
        t.setRawValue(r, lang, 0);
        for (const auto &[subj, l] : subjects)
            if (t.raw(r, id).toInt() == subj) {
                t.setRawValue(r, checked, 1);
                t.setRawValue(r, lang, l);
            }
    }
}

}  // namespace rules_test
