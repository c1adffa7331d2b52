#pragma once

/// The alert centre's rule list to assistive technology: a list with one item per rule, shown
/// on screen or not, named by its stock, condition, threshold and state; in each item the
/// rule's switch as a check box with its state, and the edit and delete buttons, each with its
/// action.
class AlertRuleList;

namespace alertrulelistaccessibility {

/// Installs the interface factory for AlertRuleList, once.
void install();

/// Tells assistive technology that the keyboard focus is on a control of a rule: the row's own
/// widgets are not in the tree it reads, the rule's element is.
void announceFocus(AlertRuleList *list);

} // namespace alertrulelistaccessibility
