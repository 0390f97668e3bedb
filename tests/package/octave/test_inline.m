% Runs the %!test and %!error blocks of each help file (Octave's `test`)
% against the module built beside it, and those of noise_fractal_sum, the
% package's function, which the build puts beside the modules. Exits with
% status 1 when a block fails, 0 when all pass.
failed = false;
for name = {'cellnoise', 'gradnoise', 'simplex', 'noise_fractal_sum'}
  name = name{1};
  if exist(name) ~= 3 && ~strcmp(name, 'noise_fractal_sum')
    printf('test_inline: %s is not built, skipped\n', name);
    continue;
  end
  [passed, total] = test(name, 'quiet', stdout);
  printf('test_inline: %s: %d of %d blocks passed\n', name, passed, total);
  if passed ~= total
    failed = true;
  end
end
exit(failed);
