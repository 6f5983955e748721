#!/usr/bin/env bash
# A registration by keyboard alone, as a person at a real X server does it: from the printer
# question to step 300 with Tab, Enter, Space, arrows and typed text, through the print
# sequence, exporting the registration card to PDF from its preview with a typed file name.
# The card is then read back (pdftotext, zbarimg).
#
#   walk.sh EDITION PROGRAM [OPENER]
#       EDITION is tersa or tersa-prison; PROGRAM the built binary; OPENER standin (default: a
#       stand-in xdg-open first on PATH, which must be asked to open the exported card) or none
#       (no opener on PATH: the program must say where the card was saved)
#
#   TERSA_WALK_PROGRAM / TERSA_WALK_PRISON_PROGRAM   walk that program instead (an installed
#                                                    one, a sanitizer build)
#   TERSA_SHOT_DIR                                   a screenshot of every step saved there

here=$(cd "$(dirname "$0")" && pwd)
WALK_EDITION=$1
program=$2
WALK_OPENER=${3:-standin}
if [ "$WALK_EDITION" = tersa-prison ]; then
    program=${TERSA_WALK_PRISON_PROGRAM:-$program}
else
    program=${TERSA_WALK_PROGRAM:-$program}
fi
source "$here/xwalk.sh"
for tool in Xvfb xdotool setxkbmap import pdftotext zbarimg; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh)"
done
[ -x "$program" ] || fail "no program $program"

MAIN="ТЕРСА 2012 - Реєстрація"
echo "walking $program ($WALK_EDITION)"

start_x
# A Latin and a Ukrainian layout, as on an applicant's workstation: every letter typed below is
# on a key, so nothing is remapped while the program reads the keyboard.
setxkbmap -layout us,ua || fail "setxkbmap"
start_program "$program"

step "printer question, if there is no printer"
first=$(wait_any "Підтвердження" "$MAIN") || exit 1
if [ "$first" = "Підтвердження" ]; then
    shot printer-question
    focus_window "Підтвердження"
    # The keyboard is still in its Latin group here (the program takes the Ukrainian one
    # while it starts), so "Так"'s underlined letter is not on a key yet: Tab to the button
    # ("Так" is the second stop after the hidden Enter catcher; Enter answers nothing).
    key Tab Tab space
fi

step "100: start"
focus_window "$MAIN" 120
shot step100
key space                     # СТАРТ
settle
step "110, 120: information pages"
key space                     # Далі
settle
key space
settle
shot step200-empty

source "$here/walk_$WALK_EDITION.sh"

step "220: warnings"
shot step220
key space
settle

step "230: two subjects, each with its test language"
shot step230-empty
key Tab space                 # from "Українська мова і література" (focused) to "Історія України"
key Tab space                 # "Математика"
# Tab runs through the remaining boxes (4 to 8, 17, 16, 12 to 15), then to the first
# language list that can be used: history's.
key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
type_text "польська"
key Tab Down                  # mathematics: from the default language to the next one
settle
shot step230
no_message
key Tab space                 # "Далі"
settle


step "300: print sequence"
shot step300
key space                     # "Друк документів", focused on entering the step

# Each document in the preview; Escape closes it, and "Так" answers that it was printed.
printed()
{
    focus_window "Підтвердження"
    shot "$1-printed"
    key alt+Cyrillic_te
    wait_gone "Підтвердження"
}
focus_window "Інструкція"
shot instruction
key Escape
printed instruction

step "300: the card exported to PDF with a typed file name, into the documents folder"
focus_window "Картка"
shot card
key ctrl+s                    # the preview's export to PDF
focus_window "Зберегти як"
# The dialog opens in the user's documents folder: the name alone puts the card there.
card="$WALK_DIR/home/Documents/картка-$WALK_EDITION.pdf"
key ctrl+a
type_text "$(basename "$card")"
settle
shot save-dialog
key Return
wait_gone "Зберегти як"
if [ "$WALK_OPENER" = none ]; then
    # Nothing can show the file: the program says it was saved and where; Escape closes that.
    focus_window "Попередження"
    shot saved-notice
    key Escape
    wait_gone "Попередження"
else
    wait_opened "$card"
fi
no_message
focus_window "Картка"
key Escape
printed card

focus_window "Опис"
shot sheet
key Escape
printed sheet
focus_window "$MAIN"
shot step310
no_message

step "the card read back"
[ -s "$card" ] || fail "no card exported to $card"
if [ -n "${WALK_USER:-}" ]; then
    [ "$(stat -c %u "$card")" = "$WALK_USER" ] || fail "the card was not written by user $WALK_USER"
fi
text=$(pdftotext -layout "$card" - 2>/dev/null) || fail "pdftotext cannot read the card"
for expected in "${CARD_TEXTS[@]}"; do
    grep -qF -- "$expected" <<<"$text" || fail "the card does not show \"$expected\""
done
regnum=$(grep -oE 'Реєстраційна картка № [0-9]{10}' <<<"$text" | grep -oE '[0-9]{10}$')
[ -n "$regnum" ] || fail "no registration number on the card"
pdftoppm -r 200 -png "$card" "$WALK_DIR/out/card" 2>/dev/null || fail "pdftoppm cannot render the card"
codes=$(zbarimg -q "$WALK_DIR"/out/card-1.png 2>/dev/null | sed -n 's/^EAN-13://p' | sort)
[ "$(wc -l <<<"$codes")" -eq 6 ] || fail "the card's first page has not six EAN-13 symbols: $codes"
[ "$(cut -c1-2 <<<"$codes" | tr '\n' ' ')" = "12 13 15 17 18 19 " ] || fail "barcode prefixes: $codes"
grep -qx "12${regnum}[0-9]" <<<"$codes" || fail "barcode 12 does not carry the number $regnum"
grep -q "^18${CARD_PHONE}" <<<"$codes" || fail "barcode 18 does not carry the telephone $CARD_PHONE"

step "310: a close request asks, and Escape keeps the program"
main_id=$(wait_window "$MAIN") || exit 1
python3 "$here/closewin.py" "$main_id" || fail "cannot ask the window to close"
focus_window "Підтвердження"
shot close-question
key Escape
wait_gone "Підтвердження"
program_alive || fail "the program ended though the question was not answered \"Так\""

step "310 and 900: on by the keyboard to the finish"
focus_window "$MAIN"
key space                     # Далі, where the print sequence left the focus
settle
shot step900
no_message
key space                     # ФІНІШ
expect_program_end
echo "walk of $WALK_EDITION passed"
