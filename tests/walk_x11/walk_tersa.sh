# The ordinary edition's steps 200 and 210, sourced by walk.sh with the focus on step 200's first
# control. The applicant: Волинська область, born 17.04.1980, a passport, category 101 at a
# Lutsk gymnasium found by part of its name, living in с.Верхівка (typed without "с."), with a
# conclusion for special conditions.

step "200: region, birth date as digits, document, telephone, bulletin language"
type_text "Волинська"         # the fixed list finds its row by the first letters
key Tab
type_text "17041980"          # digits only, as the hint says: the dots go in by themselves
key Tab
type_text "паспорт"
key Tab
type_text "0501234567"
key Tab
key Down                      # the first bulletin language: no translation needed
key Tab                       # the empty category list drops down at once, on 101
settle
shot step200-category-list
key Return                    # 101; the focus goes on to the school button
settle
no_message

step "200: school picker, the school found by part of its name"
key space
focus_window "Визначення навчального закладу"
type_text "м.Луцьк"           # in the tree of units
settle
key Tab Tab                   # past the filter row, into the list
type_text "Луцька гімназія"   # the first of them; its name begins with "Комунальний заклад"
settle
shot school-picker
key Tab space                 # "Обрати"
wait_gone "Визначення навчального закладу"
focus_window "$MAIN"
shot step200
no_message
key space                     # "Далі" has the focus once the step is complete
settle

step "210: address picker, the village typed without its kind"
shot step210-empty
key space                     # "Вибрати", focused on entering the step
focus_window "Визначення розташування"
type_text "Верхівка"
settle
shot address-picker
key Tab space                 # "Обрати"
wait_gone "Визначення розташування"
focus_window "$MAIN"

step "210: postal code, street, house, flat, conditions, foreign documents"
type_text "45631"             # the focus is on the postal code once the place is chosen
key Tab
type_text "вулиця"
key Tab
type_text "Шкільна"
key Tab
type_text "3б"
key Tab
type_text "4"
key Tab                       # the conditions question, on "Ні"
key Right space               # the arrow moves to "Так", Space chooses it: the conclusion is asked for
settle
type_text "17/45"
key Tab
type_text "01102012"          # the conclusion date, digits only
key Tab space                 # foreign documents: "Ні"
settle
shot step210
no_message
key Tab space                 # Tab leaves the answered pair for "Далі"
settle

# What the exported card must show.
CARD_PHONE=0501234567
CARD_TEXTS=(
    "Дата народження 17.04.1980"
    "$CARD_PHONE"
    "Луцька гімназія"
    "Розташування закладу: м.Луцьк, Волинська область"
    "вул. Шкільна, буд.3Б, кв.4, с.Верхівка, Луцький район, Волинська область, 45631"
    "Історія України"
    "польська"
    "Математика"
    "російська"
    "17/45"
    "01.10.2012"
)
