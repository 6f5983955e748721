# The penitentiary edition's steps 200 and 210, sourced by walk.sh with the focus on step 200's
# first control. The category is fixed; the institution is found by part of its name and gives
# the address, so step 210 asks only the two questions.

step "200: region, birth date as digits, document, telephone, bulletin language"
type_text "Волинська"
key Tab
type_text "17041980"
key Tab
type_text "паспорт"
key Tab
type_text "0501234567"
key Tab
key Down
key Tab                       # the category is fixed: on to the institution's button
settle
no_message

step "200: institution picker"
key space
focus_window "Визначення навчального закладу"
type_text "м.Ковель"
settle
key Tab Tab
type_text "Ковельська"
settle
shot institution-picker
key Tab space                 # "Обрати"
wait_gone "Визначення навчального закладу"
focus_window "$MAIN"
shot step200
no_message
key space                     # "Далі"
settle

step "210: the institution's address, the two questions"
shot step210-empty
key space                     # conditions: "Ні", focused on entering the step
key Tab space                 # foreign documents: "Ні"
settle
shot step210
no_message
key Tab space                 # "Далі"
settle

CARD_PHONE=0501234567
CARD_TEXTS=(
    "Дата народження 17.04.1980"
    "$CARD_PHONE"
    "Ковельська виховна колонія"
    "45010"
)
