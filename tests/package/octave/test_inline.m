% Runs the %!test and %!error blocks of each help file (Octave's `test`)
% against the module built beside it. Exits with status 1 when a module is
% missing or a block fails, 0 when all pass.
failed = false;
for name = {'cellnoise', 'gradnoise', 'simplex'}
  name = name{1};
  if exist(name) ~= 3
    fprintf(2, 'test_inline FAILED: %s is not built\n', name);
    failed = true;
    continue;
  end
  [passed, total] = test(name, 'quiet', stdout);
  printf('test_inline: %s: %d of %d blocks passed\n', name, passed, total);
  if total == 0 || passed ~= total
    failed = true;
  end
end
exit(failed);
