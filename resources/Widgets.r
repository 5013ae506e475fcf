# Texts of the dialog widgets. Message n is item n % 100 of string list
# n / 100.

# 13301-13308: why a field's text was refused, a title and a text each.
# ^1 and ^2 are the limits.
resource 'STR#' 133 "Field checks" {
  "Missing Entry"                                                  # 13301
  "This field must not be left empty."                             # 13302
  "Entry Too Long"                                                 # 13303
  "This field holds at most ^1 characters."                        # 13304
  "Not a Whole Number"                                             # 13305
  "Please enter a whole number, such as 12 or -3."                 # 13306
  "Number Out of Range"                                            # 13307
  "Please enter a whole number from ^1 to ^2."                     # 13308
}

# 36001-36099: texts of the application and its widgets. 36005: the
# prompt of the colour picker a colour swatch opens.
resource 'STR#' 360 "Application and widget texts" {
  "About Vyxboard…"                                                # 36001: the About item
  "Choose a name and a format for the new database."               # 36002
  ""
  "New Database"                                                   # 36004
  "Choose a colour:"                                               # 36005
  "A chess database and toolkit."                                  # 36006: the about box's credit line
}
